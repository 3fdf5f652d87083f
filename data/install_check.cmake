# Installs the build into a scratch folder and checks what lands there: the
# program and its desktop files, and no other program (no test, benchmark or
# fuzzer). Run by CTest as install_contents:
#   cmake -DBUILD=<build folder> -DDEST=<scratch folder> -P install_check.cmake
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${DEST}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(id io.github.tavron.Tavron)
foreach(f bin/tavron share/applications/${id}.desktop share/icons/hicolor/scalable/apps/${id}.svg
        share/metainfo/${id}.metainfo.xml)
    if(NOT EXISTS ${DEST}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
file(GLOB_RECURSE programs LIST_DIRECTORIES false RELATIVE ${DEST} ${DEST}/bin/* ${DEST}/libexec/* ${DEST}/lib/*)
if(NOT programs STREQUAL "bin/tavron")
    message(FATAL_ERROR "programs installed: ${programs}")
endif()
file(REMOVE_RECURSE ${DEST})
