# vyx_add_resources(<target> <name> PREFIX <prefix> [BASE <folder>] FILES <files...>
#                   [OPTIONS <rcc options...>])
# Compiles the files into the target as the resource set <name>, as qt_add_resources does: each
# file under <prefix> by its QT_RESOURCE_ALIAS, else by its path relative to BASE.
#
# qt_add_resources writes the files' absolute paths into the .qrc (an XML file) as they are, so a
# build in a folder named "R&D" fails with "RCC Parse Error". Here the .qrc names each file
# relative to itself, escaped for XML, and is written only when it changes.
function(vyx_add_resources target name)
    cmake_parse_arguments(R "" "PREFIX;BASE" "FILES;OPTIONS" ${ARGN})
    if(NOT R_PREFIX)
        message(FATAL_ERROR "vyx_add_resources(${target} ${name}): PREFIX is missing")
    endif()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/.rcc")
    set(qrc "${dir}/${name}.qrc")
    set(source "${dir}/qrc_${name}.cpp")
    if(R_BASE)
        get_filename_component(base "${R_BASE}" ABSOLUTE)
    endif()

    _vyx_xml_text(prefix "${R_PREFIX}")
    set(text "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
    set(files)
    foreach(file IN LISTS R_FILES)
        get_filename_component(path "${file}" ABSOLUTE)
        get_source_file_property(alias "${file}" QT_RESOURCE_ALIAS)
        if(NOT alias)
            if(R_BASE)
                file(RELATIVE_PATH alias "${base}" "${path}")
            else()
                set(alias "${file}")
            endif()
        endif()
        file(RELATIVE_PATH relative "${dir}" "${path}")
        _vyx_xml_text(alias "${alias}")
        _vyx_xml_text(relative "${relative}")
        string(APPEND text "    <file alias=\"${alias}\">${relative}</file>\n")
        list(APPEND files "${path}")
    endforeach()
    string(APPEND text "  </qresource>\n</RCC>\n")
    # An unchanged file keeps its time, so that a new configuration runs rcc only when needed.
    set(old "")
    if(EXISTS "${qrc}")
        file(READ "${qrc}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${qrc}" "${text}")
    endif()

    set(options ${R_OPTIONS})
    if(NOT QT_FEATURE_zstd)
        list(APPEND options --no-zstd)
    endif()
    add_custom_command(OUTPUT "${source}"
        COMMAND Qt6::rcc --output "${source}" --name "${name}" "${qrc}" ${options}
        DEPENDS ${files} "${qrc}" Qt6::rcc
        COMMENT "Running rcc for resource ${name}"
        VERBATIM)
    set_source_files_properties("${source}" PROPERTIES
        GENERATED TRUE
        SKIP_AUTOGEN TRUE
        SKIP_UNITY_BUILD_INCLUSION TRUE
        SKIP_PRECOMPILE_HEADERS TRUE)

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        # The set registers itself as the program starts, and nothing refers to it: as a member of
        # the archive it would be left out of every link. Its object goes into each link of the
        # target instead.
        set(objects "${target}_resources_${name}")
        add_library(${objects} OBJECT "${source}")
        set_target_properties(${objects} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
        target_link_libraries(${objects} PRIVATE Qt6::Core)
        target_link_libraries(${target} INTERFACE "$<TARGET_OBJECTS:${objects}>")
        add_dependencies(${target} ${objects})
    else()
        target_sources(${target} PRIVATE "${source}")
    endif()
endfunction()

# Sets out_var to the text with the characters that XML gives a meaning escaped.
function(_vyx_xml_text out_var text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    string(REPLACE "'" "&apos;" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
