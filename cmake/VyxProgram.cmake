# Components that no road of the tool reaches are still part of the program: every object file
# of a component goes into travenor, so the program carries its classes and static tables even
# where nothing calls them (a plain static library would drop the unreferenced members).
#
# vyx_program_component(<target>...)   marks static or object libraries to be carried whole.
function(vyx_program_component)
    set_property(GLOBAL APPEND PROPERTY VYX_PROGRAM_COMPONENTS ${ARGN})
endfunction()

# Called once at the end of the top-level list file, when every component is known. The objects
# are linked directly; the archives still follow for their usage requirements, and the linker
# never pulls a member from them since every symbol is already defined.
function(vyx_carry_program_components program)
    get_property(components GLOBAL PROPERTY VYX_PROGRAM_COMPONENTS)
    list(REMOVE_DUPLICATES components)
    foreach(component IN LISTS components)
        # an object library's objects come with the link itself
        get_target_property(type ${component} TYPE)
        if(NOT type STREQUAL "OBJECT_LIBRARY")
            target_sources(${program} PRIVATE $<TARGET_OBJECTS:${component}>)
        endif()
        target_link_libraries(${program} PRIVATE ${component})
    endforeach()
endfunction()
