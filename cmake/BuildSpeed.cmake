# What keeps a build short: ccache, when it is installed, so that a build of
# sources already compiled once by the same compiler (a build folder made
# anew, the next run of the tests) takes them from its cache; and precompiled
# Qt headers, parsed once per target rather than once per file.

find_program(ZVK_CCACHE ccache)
if(ZVK_CCACHE AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$"))
    # ccache cannot see what a precompiled header holds: it must be told
    # that the defines and the time macros in it do not change the output,
    # and that the header CMake has just written may be that new.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${ZVK_CCACHE})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Otherwise clang stamps the time into each header it precompiles.
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
endif()

set(ZVK_PCH_QT_CORE
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList> <QVector>)
set(ZVK_PCH_QT_WIDGETS
    <QApplication> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>)

# zvk_precompile_headers(target [WIDGETS] [TESTS]): the Qt core headers, and
# the widget headers or GoogleTest's when the target's files use them.
function(zvk_precompile_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 use "WIDGETS;TESTS" "" "")
    set(headers ${ZVK_PCH_QT_CORE})
    if(use_WIDGETS)
        list(APPEND headers ${ZVK_PCH_QT_WIDGETS})
    endif()
    if(use_TESTS)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
