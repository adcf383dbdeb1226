# The phone shell: side menu and its rows, legal texts and consent, web page, diagnostics.
add_library(brimvale_phone_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/consentpage.cpp ${CMAKE_CURRENT_LIST_DIR}/consentpage.h
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics.cpp ${CMAKE_CURRENT_LIST_DIR}/diagnostics.h
  ${CMAKE_CURRENT_LIST_DIR}/legal.cpp ${CMAKE_CURRENT_LIST_DIR}/legal.h
  ${CMAKE_CURRENT_LIST_DIR}/menurow.cpp ${CMAKE_CURRENT_LIST_DIR}/menurow.h
  ${CMAKE_CURRENT_LIST_DIR}/sidemenu.cpp ${CMAKE_CURRENT_LIST_DIR}/sidemenu.h
  ${CMAKE_CURRENT_LIST_DIR}/webpage.cpp ${CMAKE_CURRENT_LIST_DIR}/webpage.h)
target_include_directories(brimvale_phone_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brimvale_phone_shell PUBLIC brimvale_phone_services varnhold_storage varnhold_components
                      varnhold_ads Qt6::Widgets QCoro6::Core)
