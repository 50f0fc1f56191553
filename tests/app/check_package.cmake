# Makes the Debian package from the build and checks what it holds: every
# program with its manual page, the desktop files, and none of the caches
# that the system's triggers build (share/mime/mime.cache, globs2, ...,
# icon-theme.cache, mimeinfo.cache). Run as:
# cmake -DBUILD=... -DOUT=... -DCPACK=... -P check_package.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${OUT}" WORKING_DIRECTORY "${BUILD}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()
file(GLOB debs "${OUT}/kez-editor_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} kez-editor_*.deb")
endif()
execute_process(COMMAND dpkg-deb --contents ${debs} RESULT_VARIABLE rc OUTPUT_VARIABLE listing)
execute_process(COMMAND dpkg-deb --field ${debs} Depends Section Maintainer OUTPUT_VARIABLE fields)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed")
endif()
# The files' names, the last field of each line; folders end with "/".
string(REPLACE "\n" ";" lines "${listing}")
set(files)
foreach(line IN LISTS lines)
  if(line MATCHES " (\\./[^ ]*[^/])$")
    list(APPEND files "${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(f
    ./usr/bin/kez-editor
    ./usr/bin/kez-check
    ./usr/share/man/man1/kez-editor.1.gz
    ./usr/share/man/man1/kez-check.1.gz
    ./usr/share/applications/kez-editor.desktop
    ./usr/share/mime/packages/KEZEditor.Document.xml
    ./usr/share/metainfo/com.velloway.kez_editor.metainfo.xml
    ./usr/share/icons/hicolor/48x48/apps/kez-editor.png
    ./usr/share/doc/kez-editor/copyright
    ./usr/share/doc/kez-editor/changelog.Debian.gz)
  if(NOT f IN_LIST files)
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()
foreach(f IN LISTS files)
  if(f MATCHES "^\\./usr/bin/(.*)$")
    set(page "./usr/share/man/man1/${CMAKE_MATCH_1}.1.gz")
    if(NOT page IN_LIST files)
      message(FATAL_ERROR "no manual page for ${f}")
    endif()
  endif()
  if((f MATCHES "^\\./usr/share/mime/" AND NOT f MATCHES "^\\./usr/share/mime/packages/")
     OR f MATCHES "(icon-theme|mimeinfo)\\.cache$" OR NOT f MATCHES "^\\./usr/(bin|share)/")
    message(FATAL_ERROR "the package holds ${f}")
  endif()
endforeach()
foreach(field "libqt6widgets6" "editors" "@")
  string(FIND "${fields}" "${field}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's fields lack ${field}: ${fields}")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
