# cmake -DNVIM=nvim -DSERVER=kez-lsp -DSCRIPT=x.kez -DLUA=test.lua -DOUTPUT=out -DEXPECTED=golden -DHOME_DIR=dir
#   -P run_nvim_test.cmake
# Runs Neovim headless as kez-lsp's client and compares what it wrote with
# the golden file.
if(NOT NVIM)
  message(FATAL_ERROR "nvim is not installed (scripts/install-deps.sh installs it)")
endif()
file(MAKE_DIRECTORY ${HOME_DIR})
# The script is copied: formatting changes the buffer, never the source tree.
configure_file(${SCRIPT} ${HOME_DIR}/sample.kez COPYONLY)
file(REMOVE ${OUTPUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env KEZ_LSP=${SERVER} KEZ_SCRIPT=${HOME_DIR}/sample.kez KEZ_OUT=${OUTPUT}
          XDG_CACHE_HOME=${HOME_DIR}/cache XDG_STATE_HOME=${HOME_DIR}/state XDG_DATA_HOME=${HOME_DIR}/data
          ${NVIM} --headless -u NONE -i NONE -n -c "luafile ${LUA}"
  RESULT_VARIABLE status TIMEOUT 90)
if(NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "Neovim wrote nothing (status ${status})")
endif()
file(READ ${OUTPUT} got)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Neovim failed (status ${status}):\n${got}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}; it holds:\n${got}")
endif()
