# qap_add_page_library(NAME PAGES <pages> [SOURCES <files>] [LINK <libraries>]):
# a library of pages, qx::NAME, on the page base. A page P is P.h, P.cpp and
# its layout resources/P.ui; SOURCES are the library's other files, among them
# the list of its pages for the menu.
function(qap_add_page_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PAGES;SOURCES;LINK")
  set(resources ${PROJECT_SOURCE_DIR}/resources)
  set(sources ${arg_SOURCES})
  foreach(page IN LISTS arg_PAGES)
    list(APPEND sources ${page}.h ${page}.cpp ${resources}/${page}.ui)
  endforeach()
  add_library(qx_${name} STATIC ${sources})
  add_library(qx::${name} ALIAS qx_${name})
  set_target_properties(qx_${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${resources})
  target_include_directories(qx_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(qx_${name} PUBLIC qx::pagebase ${arg_LINK})
endfunction()
