# The build's one date, RIMO_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH where the
# caller sets it, else the time of the last commit, else (a tree outside
# git, say) the date of this version's changelog entry. Nothing the build
# writes carries the clock.
include_guard(GLOBAL)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(RIMO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE RIMO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT RIMO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(RIMO_SOURCE_DATE_EPOCH 1797336000) # this version's changelog entry
    endif()
endif()
