# Every target that the tree's list files define, for a step that acts on them once all are
# known (at the end of the top-level list file).
function(vyx_all_targets out)
    set(all)
    set(dirs "${CMAKE_SOURCE_DIR}")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND all ${targets})
    endwhile()
    set(${out} ${all} PARENT_SCOPE)
endfunction()
