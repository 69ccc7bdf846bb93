# Empty dependencies file for ceruntime_base.
# This may be replaced when dependencies are built.
