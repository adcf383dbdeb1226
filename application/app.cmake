# The desktop application: start-up chain and root, loading page, timers and native menu,
# main window; and data/app.so, the library the engine loads and runs.
add_library(brimvale_desktop STATIC
  appinit.cpp appinit.h
  appmenubar.cpp appmenubar.h
  loadingpage.cpp loadingpage.h
  mainwindows.cpp mainwindows.h
  maintimers.cpp maintimers.h
  preferences.cpp preferences.h
  root.cpp root.h
  windowsetup.cpp windowsetup.h)
target_include_directories(brimvale_desktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brimvale_desktop PUBLIC brimvale_application varnhold_storage varnhold_components
                      varnhold_calculator varnhold_calculator_view varnhold_ads brimvale_engine brimvale_window_shell brimvale_phone_shell Qt6::Widgets QCoro6::Core)
include(${CMAKE_CURRENT_LIST_DIR}/phone/pages.cmake)

# The engine finds the application as data/app.so beside the program.
add_library(brimvale_app SHARED appentry.cpp)
target_link_libraries(brimvale_app PRIVATE brimvale_desktop)
set_target_properties(brimvale_app PROPERTIES
  OUTPUT_NAME app PREFIX "" SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${BRIMVALE_DATA_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# Only the entry is the engine's to find: the static libraries' symbols stay inside, so the
# library's references to its own code are bound when it is linked, not looked up through
# every loaded library when the engine loads it.
target_link_options(brimvale_app PRIVATE -Wl,--exclude-libs,ALL)
# The phone's connectivity check loads data/connectivity.so when it first runs.
add_dependencies(brimvale_app varnhold_connectivity)
