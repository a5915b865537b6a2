# Every folder of the tree's list files, the top first.
function(vyx_all_directories out)
    set(all)
    set(pending "${CMAKE_SOURCE_DIR}")
    while(pending)
        list(POP_FRONT pending dir)
        list(APPEND all "${dir}")
        get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${subdirs})
    endwhile()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# Every target that the tree's list files define, for a step that acts on them once all are
# known (at the end of the top-level list file).
function(vyx_all_targets out)
    set(all)
    vyx_all_directories(dirs)
    foreach(dir IN LISTS dirs)
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND all ${targets})
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()
