# Placeholder until the asset pipeline lands: an empty resource library.
function(daytiles_add_assets target)
  add_library(${target} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endfunction()
