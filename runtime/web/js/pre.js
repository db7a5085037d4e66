// Before main: the page runtime gets the module, and the first paint waits for the font.
Module['preRun'] = [function() {
    addRunDependency('forms-page');
    globalThis.FormsRuntime.attach(Module).then(function() {
        removeRunDependency('forms-page');
    });
}];
