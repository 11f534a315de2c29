// The browser's own HTML parser under the core's sanitizer
// (src/html/fragment_browser.cpp): the answer's HTML parsed as a <div>'s
// children in an inert document (no script runs, nothing loads), made once
// and reused, its nodes returned as one string of tokens, each ended by a NUL
// (one crossing into the core per answer, not one per token). The parser
// puts no NUL into a document, so none can stand in a token. A caller may
// give the module its own parseFragment (node's tests give parse5).
Module['parseFragment'] = Module['parseFragment'] || (function () {
  var div = null;
  return function (html) {
    if (!div) div = document.implementation.createHTMLDocument('').createElement('div');
    div.innerHTML = html;
    var out = '';
    // Depth first without recursion: an answer may nest tags thousands deep.
    var node = div.firstChild;
    var depth = 0;
    while (node) {
      if (node.nodeType === 1) {
        var attributes = node.attributes;
        out += '<\0' + node.localName + '\0' +
               (node.namespaceURI === 'http://www.w3.org/1999/xhtml' ? 'h' : 'f') + '\0' +
               attributes.length + '\0';
        for (var i = 0; i < attributes.length; i++) {
          out += attributes[i].name + '\0' + attributes[i].value + '\0';
        }
        // A <template>'s content is not among its children.
        if (node.firstChild) {
          node = node.firstChild;
          depth++;
          continue;
        }
        out += '>\0';
      } else if (node.nodeType === 3 || node.nodeType === 4) {
        out += 't\0' + node.data + '\0';
      } else if (node.nodeType === 8) {
        out += '!\0';
      }
      while (!node.nextSibling && depth > 0) {
        node = node.parentNode;
        depth--;
        out += '>\0';
      }
      node = node.nextSibling;
    }
    div.textContent = '';
    return out;
  };
})();
