# Flags shared by every target of the project. Warnings are errors in every
# build (CMAKE_COMPILE_WARNING_AS_ERROR is set by the presets), so a warning
# never survives review just because it appeared in a build nobody looked at.

add_compile_options(-Wall -Wextra -Wpedantic)

if(QUENTRO_HARDEN)
  # Position-independent executables. Qt is built for position-independent
  # code and its data must not be copied into the executable: -fPIE code
  # (and link-time optimisation rebuilds every object with the link's flags)
  # crashes in Qt's signals. So everything is compiled with -fPIC and the
  # executables are linked with -pie, which gives the same protection.
  # Only the executables: a shared library linked with -pie has no main to
  # start from, and CMake 4 puts link options after -shared, where the
  # linker takes -pie for the last word.
  add_compile_options(-fPIC)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
  add_compile_options(-fstack-protector-strong)
  # FORTIFY_SOURCE needs the optimiser; redefining it would warn where a
  # toolchain already sets it, so clear any earlier value first.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

if(QUENTRO_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()
