# Dependency files that Ninja can read from any folder.
#
# The compiler and Qt's AUTOGEN name every file a step read in a dependency file, by its absolute
# path. Ninja's reader of these files (1.11) ends a path at any character outside a small set:
# "&", "'", "^", "`", "\"", "*", "?", "|", "<", ">" among others (a blank and "$" only come through
# escaped). It takes the pieces for files that do not exist, so that in a folder named like
# "R&D, 2026 - Studio Köln's servers" every build ran every step again.
#
# Where the tree's or the build's path holds anything beyond the plainest characters, the
# dependency files are rewritten after each step that writes one (cmake/vyx-depfile): files of the
# build folder are named relative to it (Ninja's working folder), those of the tree by a relative
# path to it, or by a link in the build folder where even that path would hold such a character;
# a path with ".." in it (moc's include of a header, from a build folder beside the tree) is
# first taken to where it leads.
# A changed header still rebuilds what read it, also what moc read it for.
#
# Include it after the compiler launcher (ccache) is set, before any target; call
# vyx_relative_autogen_depfiles() at the end of the top-level list file.

include("${CMAKE_CURRENT_LIST_DIR}/VyxTargets.cmake")

set(VYX_RELATIVE_DEPFILES OFF)
if(CMAKE_GENERATOR MATCHES "Ninja"
   AND ("${CMAKE_SOURCE_DIR}" MATCHES "[^-A-Za-z0-9._/+]" OR "${CMAKE_BINARY_DIR}" MATCHES "[^-A-Za-z0-9._/+]"))
    set(VYX_RELATIVE_DEPFILES ON)
endif()

if(VYX_RELATIVE_DEPFILES)
    file(RELATIVE_PATH VYX_SOURCE_FROM_BUILD "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
    string(REGEX REPLACE "/$" "" VYX_SOURCE_FROM_BUILD "${VYX_SOURCE_FROM_BUILD}")
    if(VYX_SOURCE_FROM_BUILD STREQUAL "")
        set(VYX_SOURCE_FROM_BUILD ".")
    elseif(VYX_SOURCE_FROM_BUILD MATCHES "[^-A-Za-z0-9._/+]")
        # The build folder lies apart from the tree, whose own name holds such a character.
        set(VYX_SOURCE_FROM_BUILD "CMakeFiles/vyx-source")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/${VYX_SOURCE_FROM_BUILD}" SYMBOLIC)
    endif()
    set(VYX_DEPFILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/vyx-depfile")
    set(VYX_DEPFILE_FOLDERS "${CMAKE_SOURCE_DIR}" "${VYX_SOURCE_FROM_BUILD}" "${CMAKE_BINARY_DIR}")
    foreach(lang C CXX)
        set(CMAKE_${lang}_COMPILER_LAUNCHER "${VYX_DEPFILE_SCRIPT}" compile ${VYX_DEPFILE_FOLDERS} --
            ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endforeach()
endif()

# AUTOGEN's step for a target (<target>_autogen/timestamp) writes its dependency file, which
# cmake_transform_depfile copies to CMakeFiles/d/<SHA-256 of the first one's path>.d for Ninja,
# which reads that copy at its next start. A step after each run of it rewrites the copy. The steps
# belong to the whole build (target vyx_relative_depfiles): as a dependency of the target itself
# one would be made a dependency of the AUTOGEN step too, which it follows. After a build of
# single targets their AUTOGEN steps run once more at the next whole build, which finds nothing
# to do for them. Called at the end of the top-level list file, when every target is known.
function(vyx_relative_autogen_depfiles)
    if(NOT VYX_RELATIVE_DEPFILES)
        return()
    endif()
    set(stamps)
    vyx_all_targets(targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(moc ${target} AUTOMOC)
        get_target_property(uic ${target} AUTOUIC)
        get_target_property(aside ${target} EXCLUDE_FROM_ALL)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
           OR NOT (moc OR uic) OR aside)
            continue()
        endif()
        get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
        if(NOT autogen)
            get_target_property(binary ${target} BINARY_DIR)
            set(autogen "${binary}/${target}_autogen")
        endif()
        string(SHA256 hash "${autogen}/deps")
        set(depfile "${CMAKE_BINARY_DIR}/CMakeFiles/d/${hash}.d")
        set(stamp "${CMAKE_BINARY_DIR}/CMakeFiles/vyx-depfiles/${target}")
        add_custom_command(OUTPUT "${stamp}"
            COMMAND "${VYX_DEPFILE_SCRIPT}" rewrite ${VYX_DEPFILE_FOLDERS} "${depfile}"
            COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
            DEPENDS "${autogen}/timestamp"
            COMMENT "Rewriting the dependency file of ${target}'s AUTOGEN step"
            VERBATIM)
        list(APPEND stamps "${stamp}")
    endforeach()
    add_custom_target(vyx_relative_depfiles ALL DEPENDS ${stamps})
endfunction()
