// Before the program: a browser without what it needs gets a line saying
// what it lacks (the page holds the lines, shown once its markup is all
// there), not a blank page.
(function () {
    var lacks = [];
    if (typeof WebAssembly !== 'object')
        lacks.push('lacks-webassembly');
    if (typeof HTMLDialogElement !== 'function')
        lacks.push('lacks-dialog');
    if (!lacks.length)
        return;
    var say = function () {
        lacks.forEach(function (id) {
            var line = document.getElementById(id);
            if (line)
                line.hidden = false;
        });
    };
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', say, {once: true});
    else
        say();
    throw new Error('This browser cannot run Rimo.');
})();
