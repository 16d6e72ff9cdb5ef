# The project's warnings, on the targets that link quillmarsh_warnings rather
# than on everything the folder builds. QM_WERROR (CI) makes them errors.
option(QM_WERROR "Treat the project's warnings as errors" OFF)
add_library(quillmarsh_warnings INTERFACE)
# Designated initializers leave the other members at their defaults on purpose.
target_compile_options(quillmarsh_warnings INTERFACE
  -Wall -Wextra -Wno-missing-field-initializers
  -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${QM_WERROR}>:-Werror>)
