# Installs the build into a fresh prefix and checks that the programs, their
# manual pages, the desktop entry, the script file type, the icons and the
# software catalogue entry are where the desktop looks for them. Run as:
# cmake -DBUILD=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f
    bin/kez-editor
    bin/kez-check
    share/man/man1/kez-editor.1.gz
    share/man/man1/kez-check.1.gz
    share/metainfo/com.velloway.kez_editor.metainfo.xml
    share/doc/kez-editor/copyright
    share/applications/kez-editor.desktop
    share/mime/packages/KEZEditor.Document.xml
    share/icons/hicolor/48x48/apps/kez-editor.png
    share/icons/hicolor/256x256/apps/kez-editor.png
    share/icons/hicolor/48x48/mimetypes/text-x-kez.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/kez-editor.desktop" entry)
foreach(line "Exec=kez-editor %f" "MimeType=text/x-kez;" "Icon=kez-editor" "Name=KEZ Editor")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
# update-mime-database ran: the type is known by its glob.
if(EXISTS "${PREFIX}/share/mime/globs2")
  file(READ "${PREFIX}/share/mime/globs2" globs)
  string(FIND "${globs}" "text/x-kez:*.kez" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "*.kez is not in the MIME globs")
  endif()
endif()

