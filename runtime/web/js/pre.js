// Before main: the page runtime gets the module. Nothing waits for the fonts here: the page
// runtime shows the form once the faces its first frame uses are loaded.
Module['preRun'] = [function() {
    globalThis.FormsRuntime.attach(Module);
}];
