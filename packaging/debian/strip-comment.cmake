# SPDX-License-Identifier: MIT
# Run by cpack on the staged package, after CPack's own strip: also drops the compilers'
# version notes (.comment, .note), as Debian's dh_strip does.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*")
foreach(program ${programs})
    execute_process(COMMAND "${CPACK_VESK_STRIP}" --remove-section=.comment --remove-section=.note
        "${program}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip failed on ${program}")
    endif()
endforeach()
