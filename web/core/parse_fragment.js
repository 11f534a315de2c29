// The browser's own HTML parser under the core's sanitizer
// (src/html/fragment_browser.cpp): the answer's HTML parsed as a <div>'s
// children in an inert document (no script runs, nothing loads), its nodes
// returned as a flat array of strings. A caller may give the module its own
// parseFragment (node's tests give parse5).
Module['parseFragment'] = Module['parseFragment'] || function (html) {
  var doc = document.implementation.createHTMLDocument('');
  var div = doc.createElement('div');
  div.innerHTML = html;
  var tokens = [];
  // Depth first without recursion: an answer may nest tags thousands deep.
  var node = div.firstChild;
  var depth = 0;
  while (node) {
    if (node.nodeType === 1) {
      var attributes = node.attributes;
      tokens.push('<', node.localName,
                  node.namespaceURI === 'http://www.w3.org/1999/xhtml' ? 'h' : 'f',
                  String(attributes.length));
      for (var i = 0; i < attributes.length; i++) {
        tokens.push(attributes[i].name, attributes[i].value);
      }
      // A <template>'s content is not among its children.
      if (node.firstChild) {
        node = node.firstChild;
        depth++;
        continue;
      }
      tokens.push('>');
    } else if (node.nodeType === 3 || node.nodeType === 4) {
      tokens.push('t', node.data);
    } else if (node.nodeType === 8) {
      tokens.push('!');
    }
    while (!node.nextSibling && depth > 0) {
      node = node.parentNode;
      depth--;
      tokens.push('>');
    }
    node = node.nextSibling;
  }
  return tokens;
};
