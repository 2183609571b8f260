// Offline play: after the first visit a service worker (sw.js) keeps the site, and a new
// version is taken on the next start. Test runs are not kept: they are tools' runs, not play.
'use strict';

(function () {
  var testRun = ['seed', 'input', 'level', 'frames', 'fast'].some(function (name) {
    return new URLSearchParams(location.search).has(name);
  });
  if (testRun || !('serviceWorker' in navigator)) return;
  // After the page's own files, so that the worker's downloads do not slow the first start.
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Offline play is not available: ' + error.message);
    });
  });
})();
