// Keeps the site for playing offline, one version at a time. The build
// writes the version (a hash of the site's files) and the files the page
// uses at once; the page asks for its script and WebAssembly by that
// version, so that a page and what it asks for are always of one build.
//
// - At install, that version's files are kept, as one unit, in a cache named
//   after it. Files the page asked for a moment ago come from the browser's
//   own cache, so a first visit downloads nothing twice; the page kept must
//   ask for exactly this version's files, or it is fetched again.
// - A page load takes the network's page when the network answers within a
//   few seconds, and the kept page when it does not. A new version thus
//   reaches a player on the next load while online; offline, its kept copy
//   takes over once no page of the old one is open any more, and the old
//   version's cache goes then.
// - A file asked for by version comes from a cache when one holds that
//   version, and from the network otherwise, however long it takes: no other
//   version of it will do.
// - Anything else of the site's (the fonts a system lacks, the large icon) is
//   kept when first used.
const version = '@VERSION@';
const keep = `rimo-${version}`;
const named = ['@NAMED@']; // by the page
const kept = ['@KEPT@'];
const patience = 4000; // milliseconds

function giveUpAfter(milliseconds) {
    return new Promise((_, failed) => setTimeout(() => failed(new Error('no answer in time')), milliseconds));
}

// The page, if it asks for this version's files.
async function pageOfThisVersion(cache) {
    const asks = (text) => named.every((file) => text.includes(`"${file}"`));
    for (const mode of ['force-cache', 'reload']) {
        const response = await fetch('./', {cache: mode});
        if (response.ok && asks(await response.clone().text()))
            return cache.put('./', response);
    }
    throw new Error('the page served is of another version');
}

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(keep).then((cache) => Promise.all([
        pageOfThisVersion(cache),
        // A file named by its version is that version, wherever it was kept.
        ...kept.slice(1).map((file) => fetch(file, {cache: file.includes('?v=') ? 'force-cache' : 'no-cache'})
            .then((response) => {
                if (!response.ok)
                    throw new Error(`${file}: ${response.status}`);
                return cache.put(file, response);
            })),
    ])));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('rimo-') && name !== keep)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const address = new URL(request.url);
    if (request.method !== 'GET' || address.origin !== self.location.origin)
        return;
    if (request.mode === 'navigate') {
        event.respondWith(Promise.race([fetch(request), giveUpAfter(patience)])
            .catch(() => caches.open(keep).then((cache) => cache.match('./')).then((page) => page ?? Response.error())));
        return;
    }
    if (address.searchParams.has('v')) {
        event.respondWith(caches.match(request).then((found) => found ?? fetch(request)));
        return;
    }
    event.respondWith(caches.open(keep).then((cache) => cache.match(request, {ignoreSearch: true}).then((found) => {
        if (found)
            return found;
        return fetch(request).then((response) => {
            if (response.ok)
                event.waitUntil(cache.put(request, response.clone()));
            return response;
        });
    })));
});
