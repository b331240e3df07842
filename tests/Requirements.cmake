# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# What the suites run beside the program, each with the Debian package that
# brings it. scripts/deps installs what debian/control lists; a package missing
# from that list fails here, at configure time, by name, and not in a suite
# twenty minutes into the test command.
#   vorlenta_require(PROGRAMS program:package... PYTHON python PYTHON_MODULES module:package...)
function(vorlenta_require)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "PYTHON" "PROGRAMS;PYTHON_MODULES")
    set(missing)
    foreach(pair IN LISTS arg_PROGRAMS arg_PYTHON_MODULES)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 name)
        list(GET pair 1 package)
        if("${name}:${package}" IN_LIST arg_PROGRAMS)
            string(MAKE_C_IDENTIFIER "VORLENTA_TOOL_${name}" variable)
            find_program(${variable} NAMES ${name} PATHS /usr/libexec)
            set(found ${${variable}})
        else()
            # gi.repository.Name is a typelib: ask for the version the suites use.
            set(code "import ${name}")
            if(name MATCHES "^gi\\.repository\\.(.+)$")
                set(code "import gi; gi.require_version('${CMAKE_MATCH_1}', '2.0'); ${code}")
            endif()
            execute_process(COMMAND ${arg_PYTHON} -c "${code}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
            if(failed)
                set(found)
            else()
                set(found yes)
            endif()
        endif()
        if(NOT found)
            list(APPEND missing "${name} (Debian package ${package})")
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "The tests need ${missing}: add the package to Build-Depends in debian/control, "
                            "then run scripts/deps.")
    endif()
endfunction()
