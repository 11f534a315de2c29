// The page's bytes as a file: classic pages are Shift-JIS without a
// declaration, so the type says how to read them when opened here.

export function pageBlob(bytes: Uint8Array, modern: boolean): Blob {
  const type = modern ? 'text/html; charset=utf-8' : 'text/html; charset=shift_jis';
  return new Blob([bytes as BlobPart], { type });
}

// Hands the file to the browser's download, as NAME.html.
export function download(url: string, fileName: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
}
