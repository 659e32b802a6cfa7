// The script and style sheet of the site's page (see site_page.h). The script needs nothing
// but the page, Mirador's bundle and the site's own JSON files.
#include "site_page.h"

const std::string &SiteScript()
{
    static const std::string kScript = R"JS((function () {
  'use strict';
  var params = new URLSearchParams(location.search);

  // box: [x, y, w, h] in page pixels, shown magnified (a search hit).
  function viewerLink(manifest, canvas, box) {
    var query = '?manifest=' + encodeURIComponent(manifest);
    if (canvas) query += '&canvas=' + encodeURIComponent(canvas);
    if (box) query += '&xywh=' + box.join(',');
    return 'index.html' + query;
  }

  // Issue links open the issue in the viewer; without this script they lead to the manifest.
  document.querySelectorAll('a[data-manifest]').forEach(function (a) {
    a.href = viewerLink(a.dataset.manifest);
  });

  function openViewer(manifest, canvas, xywh) {
    document.body.classList.add('viewing');
    var win = { manifestId: manifest, thumbnailNavigationPosition: 'far-bottom' };
    if (canvas) win.canvasId = canvas;
    var box = (xywh || '').split(',').map(Number);
    if (canvas && box.length === 4 && box.every(function (v) { return v >= 0; })) {
      // The viewer's zoom is the reciprocal of the width shown, in page pixels.
      win.initialViewerConfig = { x: box[0] + box[2] / 2, y: box[1] + box[3] / 2, zoom: 1 / Math.max(600, 3 * box[2]) };
    }
    Mirador.viewer({
      id: 'viewer',
      windows: [win],
      window: { allowClose: false, allowMaximize: false, sideBarOpenByDefault: false },
      workspaceControlPanel: { enabled: false }
    });
  }

  function tokens(text) {
    return text.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(function (t) { return t.length > 0; });
  }

  function show(hits, message) {
    var out = document.getElementById('hits');
    out.hidden = false;
    out.textContent = '';
    var p = document.createElement('p');
    p.className = 'summary';
    p.textContent = message;
    out.appendChild(p);
    if (!hits.length) return;
    var list = document.createElement('ol');
    hits.forEach(function (hit) {
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = viewerLink(hit.manifest, hit.canvas, hit.box);
      a.textContent = (hit.article ? hit.article + ', ' : '') + 'page ' + hit.page + ', ' + hit.issue;
      li.appendChild(a);
      li.appendChild(document.createTextNode(' (' + hit.count + (hit.count === 1 ? ' hit)' : ' hits)')));
      list.appendChild(li);
    });
    out.appendChild(list);
  }

  function search(pub, query) {
    var section = document.querySelector('section.publication[data-pub="' + CSS.escape(pub || '') + '"]') ||
      document.querySelector('section.publication[data-words]');
    if (!section || !section.dataset.words) { show([], 'No page text to search.'); return; }
    var select = document.querySelector('#search select');
    if (select) select.value = section.dataset.pub;
    document.querySelector('#search input').value = query;
    fetch(section.dataset.words).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.json();
    }).then(function (index) {
      var roots = [];
      tokens(query).forEach(function (t) {
        var root = index.forms[t];
        if (root && roots.indexOf(root) < 0) roots.push(root);
      });
      if (!roots.length) { show([], 'No page holds "' + query + '".'); return; }
      // Pages that hold every root, with their number of hits.
      var counts = null, boxes = {};
      roots.forEach(function (root) {
        var list = index.roots[root] || [];
        var here = {};
        for (var i = 0; i < list.length; i += 5) {
          here[list[i]] = (here[list[i]] || 0) + 1;
          if (!boxes[list[i]]) boxes[list[i]] = list.slice(i + 1, i + 5);
        }
        if (counts === null) { counts = here; return; }
        var both = {};
        Object.keys(counts).forEach(function (p) { if (here[p]) both[p] = counts[p] + here[p]; });
        counts = both;
      });
      var hits = Object.keys(counts).map(Number).sort(function (a, b) { return a - b; }).map(function (p) {
        var page = index.pages[p], issue = index.issues[page[0]];
        return {
          manifest: issue[0],
          canvas: issue[0].replace(/manifest\.json$/, 'canvas/' + page[1]),
          issue: issue[1],
          page: page[2],
          article: page[3] >= 0 ? index.articles[page[3]] : '',
          count: counts[p],
          box: boxes[p]
        };
      });
      show(hits, hits.length ? hits.length + (hits.length === 1 ? ' page' : ' pages') + ' for "' + query + '"'
        : 'No page holds "' + query + '".');
    }).catch(function (e) { show([], 'The word index could not be read: ' + e.message); });
  }

  var form = document.getElementById('search');
  if (form) form.hidden = false;
  if (params.get('manifest')) openViewer(params.get('manifest'), params.get('canvas'), params.get('xywh'));
  else if (params.get('q')) search(params.get('pub'), params.get('q'));
})();
)JS";
    return kScript;
}

const std::string &SiteStyle()
{
    static const std::string kStyle = R"CSS(body { font-family: sans-serif; margin: 0; }
header { display: flex; flex-wrap: wrap; align-items: center; gap: 1em; padding: 0.5em 1em; background: #eee; }
header h1 { font-size: 1.3em; margin: 0; }
header h1 a { color: inherit; text-decoration: none; }
main { padding: 0 1em; }
nav .publication { margin-bottom: 1em; }
nav h3 { margin: 0.5em 0 0.2em; }
nav ul { list-style: none; padding: 0; margin: 0; display: flex; flex-wrap: wrap; gap: 0.3em 1em; }
#hits ol { padding-left: 1.5em; }
body.viewing nav, body.viewing #hits { display: none; }
body.viewing main { padding: 0; }
#viewer { position: relative; width: 100%; height: calc(100vh - 3.5em); }
body:not(.viewing) #viewer { display: none; }
)CSS";
    return kStyle;
}
