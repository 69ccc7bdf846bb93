file(REMOVE_RECURSE
  "CMakeFiles/ceruntime_base.dir/LastError.cpp.o"
  "CMakeFiles/ceruntime_base.dir/LastError.cpp.o.d"
  "libceruntime_base.a"
  "libceruntime_base.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ceruntime_base.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
