# Every package found here is installed by scripts/install-deps.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(tinyxml2 REQUIRED)
# The GPU layer: OpenGL 4.5 core through EGL (headless on Mesa's llvmpipe).
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
# The 2D layer: PNG and JPEG codecs.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# 2D surfaces and text: cairo with pango (fontconfig and freetype below it).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo)
# Windows, controls and input: GTK 4; the web view: WebKitGTK.
pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
# Windows are placed through Xlib on X11, where GTK 4 offers no call for it.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkitgtk-6.0)
if(QRX_TESTS)
  # The window tests synthesise input through the X test extension.
  pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
  # The tests read the desktop entries the application writes through GLib's reader.
  pkg_check_modules(GIO_UNIX REQUIRED IMPORTED_TARGET gio-unix-2.0)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QRX_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
