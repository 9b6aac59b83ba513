// WebGL draws into the page's canvas alone: emscripten's EGL has no pbuffer surfaces, and the
// off-screen renderer that asks for one hears EGL_BAD_MATCH and says it cannot start.
mergeInto(LibraryManager.library, {
  eglCreatePbufferSurface__deps: ["$EGL"],
  eglCreatePbufferSurface: function (display, config, attributes) {
    EGL.setErrorCode(0x3009 /* EGL_BAD_MATCH */);
    return 0 /* EGL_NO_SURFACE */;
  },
});
