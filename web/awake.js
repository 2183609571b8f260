// The screen is kept awake during play where the browser offers a wake lock; the browser lets
// it go by itself whenever the page is hidden, so it is asked for again on coming back.
'use strict';

(function () {
  if (!navigator.wakeLock) return;
  var lock = null, asking = false;
  function follow() {
    var wanted = document.body.dataset.screen === 'play' && document.visibilityState === 'visible';
    if (wanted && !lock && !asking) {
      asking = true;
      navigator.wakeLock.request('screen').then(function (sentinel) {
        lock = sentinel;
        lock.addEventListener('release', function () { lock = null; });
        asking = false;
        follow();
      }, function () { asking = false; });
    } else if (!wanted && lock) {
      lock.release().catch(function () {});
      lock = null;
    }
  }
  new MutationObserver(follow).observe(document.body, { attributes: true, attributeFilter: ['data-screen'] });
  document.addEventListener('visibilitychange', follow);
})();
