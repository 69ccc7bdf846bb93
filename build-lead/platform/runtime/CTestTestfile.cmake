# CMake generated Testfile for 
# Source directory: /work/main/platform/runtime
# Build directory: /work/main/build-lead/platform/runtime
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("base")
