file(REMOVE_RECURSE
  "libceruntime_base.a"
)
