# Configures the device build with the build machine's compilers: ANDROID is set, as the NDK's
# toolchain file sets it, and nothing else of the NDK is imitated. For configuring only: the
# device's headers and libraries (asset manager, log, GLESv2) are not here to build against.
set(ANDROID ON)
