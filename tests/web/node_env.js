// Node programs of the web build read the real file system, but not the
// process's environment: the variables they use are handed over here.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['DUSK_FONTS']) {
    if (process.env[name]) ENV[name] = process.env[name];
  }
});
