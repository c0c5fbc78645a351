# Builds one Windows installer package, run as a script at build time:
#   cmake -D... -P BuildInstaller.cmake
# Inputs: WIXL, MSIBUILD, PYTHON, SOURCE_DIR, STAGE, EXE, OUTPUT, VERSION,
# PLATFORM (x64 or x86), MANUFACTURER, UPGRADE_CODE, EPOCH.
#
# The same inputs make the same bytes. The product code is derived from the
# upgrade code, the version, the architecture and the executable: another
# build of the game (a rebuild of the same version included) is another
# product, which replaces the one installed. The package code is derived from
# everything the package is made of; every time it carries is EPOCH.
cmake_minimum_required(VERSION 3.25)

function(derived_uuid out name)
    string(UUID id NAMESPACE ${UPGRADE_CODE} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} "{${id}}" PARENT_SCOPE)
endfunction()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
    if(failed)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: ${failed}")
    endif()
endfunction()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/rimo.exe)
file(COPY_FILE ${SOURCE_DIR}/resources/icons/rimo.ico ${STAGE}/rimo.ico)
file(COPY_FILE ${SOURCE_DIR}/resources/rimo.wxs ${STAGE}/rimo.wxs)
# The cabinet keeps each file's time.
run(touch -d @${EPOCH} ${STAGE}/rimo.exe ${STAGE}/rimo.ico)

file(SHA256 ${STAGE}/rimo.exe exe_hash)
file(SHA256 ${STAGE}/rimo.ico icon_hash)
file(SHA256 ${STAGE}/rimo.wxs source_hash)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} script_hash)
derived_uuid(product_code "product ${VERSION} ${PLATFORM} ${exe_hash}")
derived_uuid(package_code "package ${product_code} ${icon_hash} ${source_hash} ${script_hash} ${MANUFACTURER}")
# Each architecture's components are its own: they install other binaries.
# They stay the same from version to version, as components must.
foreach(component Game UserPrograms StartMenu)
    derived_uuid(guid "component ${component} ${PLATFORM}")
    list(APPEND guids -D ${component}Guid=${guid})
endforeach()
# The summary names the platform as Windows Installer does.
if(PLATFORM STREQUAL "x64")
    set(win64 yes)
    set(template_platform x64)
else()
    set(win64 no)
    set(template_platform Intel)
endif()

# wixl takes its sources relative to where it runs.
run(${CMAKE_COMMAND} -E chdir ${STAGE} ${WIXL} -a ${PLATFORM} -D Version=${VERSION} -D Manufacturer=${MANUFACTURER}
    -D ProductCode=${product_code} -D Win64=${win64} ${guids} -o ${OUTPUT} rimo.wxs)

# wixl writes its tables in a code page that holds no Cyrillic: the package's
# Ukrainian texts are set once the database's code page is 1251.
file(WRITE ${STAGE}/codepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
run(${MSIBUILD} ${OUTPUT} -i ${STAGE}/codepage.idt)
string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" file_version "${VERSION}")
set(name "Гра Рімо")
set(newer "Уже встановлено новішу версію [ProductName].")
set(per_user "[ProductName] встановлюється лише для поточного користувача, без прав адміністратора.")
run(${MSIBUILD} ${OUTPUT}
    -q "UPDATE `Property` SET `Value` = '${name}' WHERE `Property` = 'ProductName'"
    -q "UPDATE `Shortcut` SET `Name` = 'GRARIMO|${name}' WHERE `Shortcut` = 'StartMenu'"
    -q "UPDATE `LaunchCondition` SET `Description` = '${newer}' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
    -q "UPDATE `LaunchCondition` SET `Description` = '${per_user}' WHERE `Description` = 'PerUserOnly'"
    # A build of the same version replaces the installed one, as an older
    # does: the version found is at most this one, inclusive (512), and the
    # features migrate (1). Attributes is a key: the row is made anew.
    -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    -q "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('{${UPGRADE_CODE}}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')"
    # The executable carries its version: repair and reinstall go by it.
    -q "UPDATE `File` SET `Version` = '${file_version}.0', `Language` = '1058' WHERE `File` = 'rimo.exe'"
    -q "DELETE FROM `MsiFileHash` WHERE `File_` = 'rimo.exe'")
# The template: the platform and the package's language. The semicolon is
# escaped from CMake's lists.
run(${MSIBUILD} ${OUTPUT} -s "${name}" "${MANUFACTURER}" "${template_platform}\;1058" "${package_code}")
run(${PYTHON} ${SOURCE_DIR}/scripts/msisummary.py ${OUTPUT} ${EPOCH})
