# Copies SOURCE to TARGET unless TARGET exists: a user's sysini.ini is never overwritten.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
