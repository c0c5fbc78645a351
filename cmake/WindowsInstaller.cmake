# The Windows installer, rimo.msi beside rimo.exe, built with wixl (Debian's
# wixl package) when it is installed. wixl writes its database in a code
# page that holds no Cyrillic, so the Ukrainian names are set afterwards with
# msibuild, once the database's code page is 1251.
#   rimo_installer(TARGET EXE OUTPUT VERSION)
find_program(RIMO_WIXL wixl)
find_program(RIMO_MSIBUILD msibuild)

function(rimo_installer target exe output version)
    if(NOT RIMO_WIXL OR NOT RIMO_MSIBUILD)
        message(STATUS "wixl or msibuild not found: no Windows installer")
        return()
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(platform x64)
    else()
        set(platform x86)
    endif()
    get_filename_component(name ${output} NAME_WE)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(name_uk "Гра Рімо")
    file(WRITE ${stage}.codepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy ${exe} ${stage}/rimo.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/icons/rimo.ico ${stage}/rimo.ico
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/rimo.wxs ${stage}/rimo.wxs
        # wixl takes its sources relative to where it runs.
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${RIMO_WIXL} -a ${platform} -D Version=${version}
                "-D" "Manufacturer=${RIMO_MAINTAINER_NAME}" -o ${output} rimo.wxs
        COMMAND ${RIMO_MSIBUILD} ${output} -i ${stage}.codepage.idt
        COMMAND ${RIMO_MSIBUILD} ${output}
                -q "UPDATE `Property` SET `Value` = '${name_uk}' WHERE `Property` = 'ProductName'"
                -q "UPDATE `Shortcut` SET `Name` = 'GRARIMO|${name_uk}' WHERE `Shortcut` = 'StartMenu'"
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/resources/rimo.wxs ${PROJECT_SOURCE_DIR}/resources/icons/rimo.ico
        VERBATIM)
    add_custom_target(${name}_installer ALL DEPENDS ${output})
endfunction()
