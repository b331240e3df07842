# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# The stand-in's exports: its own, and every other export of Wine's uiautomationcore.dll forwarded to that DLL
# under the name it has beside the stand-in.
#   cmake -DOBJDUMP=... -DWINE_DLL=... -DFORWARD_TO=name -DOWN=a,b,... -DOUTPUT=file.def -P exports.cmake
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" OWN "${OWN}")
execute_process(COMMAND ${OBJDUMP} -p ${WINE_DLL} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
# The table of names, one a line, the name last: "\t[   N] Name" (binutils 2.40), "\t[   N] +base[   M]  HINT Name"
# (2.44, after a line of column headings).
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(\t *Ordinal[^\n]*\n)?(\t\\[ *[0-9]+\\][^\n]*\n)+" table
       "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\][^\n]* [A-Za-z0-9_]+\n" lines "${table}")
set(names)
foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* ([A-Za-z0-9_]+)\n$" "\\1" name "${line}")
    list(APPEND names ${name})
endforeach()
if(NOT names)
    message(FATAL_ERROR "exports.cmake: no exports read from ${WINE_DLL}")
endif()
set(def "LIBRARY uiautomationcore.dll\nEXPORTS\n")
foreach(name IN LISTS OWN)
    string(APPEND def "    ${name}\n")
endforeach()
foreach(name IN LISTS names)
    if(NOT name IN_LIST OWN)
        string(APPEND def "    ${name}=${FORWARD_TO}.${name}\n")
    endif()
endforeach()
file(WRITE ${OUTPUT} "${def}")
