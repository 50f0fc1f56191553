# Installs the build into a fresh prefix and checks that the program, its
# desktop entry, the script file type and the icons are where the desktop
# looks for them. Run as: cmake -DBUILD=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f
    bin/kez-editor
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
