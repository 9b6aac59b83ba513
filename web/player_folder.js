// The player's folder in the browser: /player, kept in IndexedDB. It is read back before the
// game starts (the game's store is opened on what the browser kept) and handed over again after
// every write of the store (host/backends/web_store). A browser that refuses IndexedDB leaves
// the folder in memory; `refused` says why, and the game says so once.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  const folder = "/player";
  const state = { refused: "", busy: false, again: false };
  Module["playerFolder"] = state;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  const refuse = function (err) {
    if (!state.refused) state.refused = String((err && (err.message || err.name)) || err);
  };
  // One handing over at a time; writes made meanwhile go with the next one.
  state.keep = function () {
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    FS.syncfs(false, function (err) {
      state.busy = false;
      if (err) refuse(err);
      else state.refused = "";
      if (state.again) {
        state.again = false;
        state.keep();
      }
    });
  };
  addRunDependency("player folder");
  try {
    FS.syncfs(true, function (err) {
      if (err) refuse(err);
      removeRunDependency("player folder");
    });
  } catch (err) {
    refuse(err);
    removeRunDependency("player folder");
  }
});
