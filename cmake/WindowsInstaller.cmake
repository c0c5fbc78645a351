# The Windows installer, rimo.msi beside rimo.exe, built with wixl and
# msibuild (Debian's wixl and msitools) when they are installed, by
# BuildInstaller.cmake. Its one date is SOURCE_DATE_EPOCH, else the last
# commit's.
#   rimo_installer(TARGET EXE OUTPUT VERSION)
find_program(RIMO_WIXL wixl)
find_program(RIMO_MSIBUILD msibuild)
find_program(RIMO_PYTHON python3)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)

# One upgrade code for the game, whichever architecture: installing one
# package replaces the other.
set(RIMO_UPGRADE_CODE 5E0C5A0B-5C2B-4E9B-9E55-6E2F3A1D7B01)

function(rimo_installer target exe output version)
    if(NOT RIMO_WIXL OR NOT RIMO_MSIBUILD OR NOT RIMO_PYTHON)
        message(STATUS "wixl, msibuild or python3 not found: no Windows installer")
        return()
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(platform x64)
    else()
        set(platform x86)
    endif()
    get_filename_component(name ${output} NAME_WE)
    set(script ${PROJECT_SOURCE_DIR}/cmake/BuildInstaller.cmake)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DWIXL=${RIMO_WIXL} -DMSIBUILD=${RIMO_MSIBUILD} -DPYTHON=${RIMO_PYTHON}
                -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/${name} -DEXE=${exe}
                -DOUTPUT=${output} -DVERSION=${version} -DPLATFORM=${platform}
                "-DMANUFACTURER=${RIMO_MAINTAINER_NAME}" -DUPGRADE_CODE=${RIMO_UPGRADE_CODE}
                -DEPOCH=${RIMO_SOURCE_DATE_EPOCH} -P ${script}
        DEPENDS ${target} ${exe} ${script} ${PROJECT_SOURCE_DIR}/scripts/msisummary.py ${PROJECT_SOURCE_DIR}/resources/rimo.wxs
                ${PROJECT_SOURCE_DIR}/resources/icons/rimo.ico
        VERBATIM)
    add_custom_target(${name}_installer ALL DEPENDS ${output})
endfunction()
