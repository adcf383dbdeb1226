# The phone layout's pages: calculator, saved list with its row card, edit page; and the
# phone half of the entry.
target_sources(brimvale_desktop PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calcpage.cpp ${CMAKE_CURRENT_LIST_DIR}/calcpage.h
  ${CMAKE_CURRENT_LIST_DIR}/editpage.cpp ${CMAKE_CURRENT_LIST_DIR}/editpage.h
  ${CMAKE_CURRENT_LIST_DIR}/listpage.cpp ${CMAKE_CURRENT_LIST_DIR}/listpage.h
  ${CMAKE_CURRENT_LIST_DIR}/listrowcard.cpp ${CMAKE_CURRENT_LIST_DIR}/listrowcard.h
  ${CMAKE_CURRENT_LIST_DIR}/phoneentry.cpp ${CMAKE_CURRENT_LIST_DIR}/phoneentry.h)
target_link_libraries(brimvale_desktop PUBLIC brimvale_application varnhold_calculator_view)
