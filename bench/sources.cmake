set(HALVORIX_BENCH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GeodesyBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ITURPropagationBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagneticDeclinationBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberTextBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerrainBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vowxFileCommonBench.cpp
)
