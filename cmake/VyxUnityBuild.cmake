# Unity builds: each target compiles its sources in batches of 16, one compiler run per batch, so
# the Qt, standard library and GoogleTest headers are parsed once per batch instead of once per
# source. That halves the CPU time of a cold build; CI runs two of them within a fixed budget.
#
# The sources of a batch share one translation unit: names in anonymous namespaces and static
# functions must not clash between the .cpp files of a target, and a macro a .cpp defines reaches
# the sources after it. Sources with their own compile options or definitions build alone
# (CMake keeps them apart). A source whose internal names clash with another's of its target is
# listed below and builds alone too.
#
# -DVYX_UNITY_BUILD=OFF builds every source on its own (to check that a file includes what it
# uses).

option(VYX_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${VYX_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
if(VYX_UNITY_BUILD)
    # A .cpp included into a batch is no main file to GCC, which then takes a test fixture in an
    # anonymous namespace for a header's type escaping into other units.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/VyxTargets.cmake")

# Sources that keep a translation unit of their own (paths from the top of the tree).
set(VYX_UNITY_SEPARATE
    vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.cpp
    vyxconfig/libvyxconfig/wsdd/tests/confighandler_test.cpp
    vyxcore/channelstate/tests/channelstategroupinfo_test.cpp
    vyxcore/channelstate/tests/channelstateoption_test.cpp
    vyxcore/channelstate/tests/drops_test.cpp
    vyxcore/codec/CodecConfigFFMedia.cpp
    vyxcore/codec/CodecConfigH264.cpp
    vyxcore/codec/CodecConfigJPEG2000.cpp
    vyxcore/codec/CodecConfigMOV.cpp
    vyxcore/codec/CodecConfigMPEG2.cpp
    vyxcore/codec/tests/codecconfig_ffmedia_test.cpp
    vyxcore/container/AbstractContainerTreeNode.cpp
    vyxcore/container/tests/atomkinds_test.cpp
    vyxcore/container/tests/modelcallbacks_test.cpp
    vyxcore/runtime/QtLogHandler.cpp
    vyxgui/FileDirChooser.cpp
    vyxgui/LineEditDialog.cpp
    vyxgui/ListSelectionFrame.cpp
    vyxgui/SimpleDialog.cpp
    vyxgui/codec/CodecConfigWidgetFFMedia.cpp
    vyxgui/codec/CodecConfigWidgetH264.cpp
    vyxgui/s3d/S3DAnalyzeFrame.cpp
    vyxgui/s3d/S3DRectifyFrame.cpp
    vyxgui/s3d/tests/s3danalyze_test.cpp
    vyxgui/tests/applicationbar_test.cpp
    vyxgui/tests/choosers_test.cpp
    vyxgui/tests/dialogs_test.cpp
    vyxgui/tests/progressbars_test.cpp
    vyxmaintenance/client/app/WorkspaceWidget.cpp
)

# Called at the end of the top-level list file: a source property belongs to the folder that
# defines the target, so the mark goes on the source in every folder.
function(vyx_unity_separate_sources)
    vyx_all_directories(dirs)
    list(TRANSFORM VYX_UNITY_SEPARATE PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
    if(sources)
        set_source_files_properties(${sources} DIRECTORY ${dirs}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()
