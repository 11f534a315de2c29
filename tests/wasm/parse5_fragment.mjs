// parse5 standing in for the browser's HTML parser under node: the fragment
// parsed as a <div>'s children, scripting off as in the inert document the
// browser edition parses in, its nodes as web/core/parse_fragment.js hands
// them to the core: one string of tokens, each ended by a NUL.

import { parse, parseFragment } from 'parse5';

const XHTML = 'http://www.w3.org/1999/xhtml';
const context = parse('<div></div>').childNodes[0].childNodes[1].childNodes[0];

export function fragmentTokens(html) {
    const tokens = [];
    const fragment = parseFragment(context, html, { scriptingEnabled: false });
    // [node, next child] frames: an answer may nest tags thousands deep.
    const stack = [[fragment, 0]];
    while (stack.length) {
        const top = stack[stack.length - 1];
        const [node, next] = top;
        if (next === node.childNodes.length) {
            stack.pop();
            if (stack.length) tokens.push('>');
            continue;
        }
        top[1] += 1;
        const child = node.childNodes[next];
        if (child.nodeName === '#text') {
            tokens.push('t', child.value);
        } else if (child.nodeName === '#comment') {
            tokens.push('!');
        } else if (child.tagName !== undefined) {
            tokens.push('<', child.tagName, child.namespaceURI === XHTML ? 'h' : 'f',
                String(child.attrs.length));
            for (const attribute of child.attrs) {
                const name = attribute.prefix ? `${attribute.prefix}:${attribute.name}` : attribute.name;
                tokens.push(name, attribute.value);
            }
            // A <template>'s content is not among its children.
            stack.push([child, 0]);
        }
    }
    return tokens.map((token) => `${token}\0`).join('');
}
