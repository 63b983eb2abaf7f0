// Put before the module's script (and module-post.js after it): the whole
// script is the body of one function, morvekModuleScript, which makes the
// module's factory, createMorvekDungeon. The page turns that function back
// into text to start a worker with the same module: a browser starts no
// worker from a file:// address, but does from text the page holds.
function morvekModuleScript() {
