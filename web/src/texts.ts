// The screens' own texts, as the desktop wizard shows them. Design names,
// questions, provider texts and the messages of set reading come from the
// core; nothing here is part of a page.

export const kAppName = 'Mirevoクリエイター';
export const kBoxTitle = 'mirevo';

export const start = {
  lead: 'このダイアログの指示に従って、自分の自己紹介を作ろう!!',
  output: 'HTML出力されるので、ホームページに使用できます。',
  group: '作成開始',
  create: '作成',
  open: '開く…',
  openTip: '書き出したページを開いて、答えを直します',
};

export const opening = {
  cannotOpen: (name: string, why: string) => `ページを開けませんでした。\n${name}\n${why}`,
  handChanged: (line: number, text: string) =>
    'このページは書き出した後に手で変更されています。続けると、その変更は失われます。続けますか？\n\n' +
    `最初に違う行: ${line} 行目 ${text}`,
};

export const select = {
  heading: '答えたい質問を選択してください。',
  genre: 'ジャンル指定',
  titles: '質問セット',
  confirm: '回答する',
  noTitle: '質問が選択されていません',
  importList: '質問リストを読み込む…',
  importTip: 'テキストファイルの質問リスト（1行目に提供者名、2行目にアドレス、続いて100問）から質問セットを作ります',
  removeSet: '質問セットを削除',
  importedGenre: '読み込んだ質問セット',
  cannotImport: (name: string, why: string) => `質問リストを読み込めませんでした。\n${name}\n${why}`,
  replace: (title: string) => `同じ名前の質問セットがあります。置き換えますか？\n${title}`,
  removeQuestion: (title: string) => `この質問セットを削除しますか？\n${title}`,
  cannotKeep: '質問セットを保存できませんでした。',
};

export const war = {
  heading: '注意',
  lead: '下記リンクが、質問提供者のホームページアドレスです。',
  link: '質問提供者様サイトへ',
  linkTip: '質問提供サイト様',
  terms:
    '質問を配布して下さっているサイト様により、質問の利用規約が異なるため　　「 必 ず 」規約を確認してきてください。',
  noQuestions: 'この質問セットには質問がありません。',
  confirm: '規約を読んだ',
};

export const answer = {
  hint: 'ここにあなたの答えを入力',
  next: '次へ',
  back: '戻る',
  nextTip: '次の質問へ (Ctrl+Enter)',
  jumpTip: '質問の一覧から選んで移動 (Ctrl+G)',
  noBack: 'これ以上戻れません。',
  room: (bytes: number) => `残り ${bytes} バイト`,
  full: (limit: number) => `上限の${limit}バイトに達しました`,
  jumpButton: (n: number, count: number) => `Q ${n} / ${count}`,
};

export const jump = {
  heading: '質問の一覧',
  lead: '移動する質問を選んでください。番号を打っても選べます。',
  answered: (count: number, all: number) => `回答済み ${count} / ${all} 問`,
  go: '移動',
  done: '回答済み',
  open: '未回答',
};

export const desin = {
  heading: 'お好きなデザインを選択してください。',
  designs: 'デザイン',
  preview: (name: string) => `${name}のプレビュー`,
  edition: 'ページの形式',
  modern: '今のWeb向け（UTF-8・スマホ対応）',
  classic: '当時のまま（Shift_JIS）',
  noindex: '検索エンジンに載せない',
  // The modern page's owner, as the desktop asks it: label, placeholder, longest.
  profile: [
    { key: 'name', label: '名前', placeholder: '名前（省略可）', max: 40 },
    { key: 'bio', label: 'ひとこと', placeholder: 'ひとこと（省略可）', max: 120 },
    { key: 'url', label: '公開先', placeholder: '公開するアドレス（省略可）', max: 1000 },
  ] as const,
  credit: 'テンプレートをお借りしたサイト様',
  creditName: 'ルミナ',
  confirm: '決定',
  noDesign: '選択されていません',
};

export const filemirevo = {
  heading: 'ファイル名を入力してください。',
  name: 'ファイル名',
  suffix: '.html',
  confirm: '確定',
  cannotCreate: 'ファイルを生成できませんでした',
};

export const last = {
  heading: 'おつかれさまでした',
  written: 'HTMLを生成しました',
  edition: (label: string) => `${label}で書き出しました`,
  open: '開く',
  notSaved: (fileName: string) =>
    `ダウンロードされていないときは「${fileName}」を押すと、もう一度保存できます。`,
  ok: 'OK',
};

export const drafts = {
  offerOne: (title: string, question: number) =>
    `前回の続きがあります（${title}、質問${question}まで）。続きから再開しますか？\n` +
    '「いいえ」を選ぶと新しく作成を始めます。' +
    'この続きは消えずに残り、次に「作成」を押したときにまた選べます。',
  heading: '前回の続きがあります。再開する続きを選んでください。',
  headingNote: '「新しく作成」を選ぶと、どの続きも消えずに残ります。',
  list: '前回の続き',
  row: (title: string, question: number, saved: string) => `${title}　質問${question}まで　${saved}`,
  resume: '再開',
  remove: '削除',
  newPass: '新しく作成',
  removeTitle: '削除の確認',
  removeQuestion: 'この続きを削除しますか？入力した答えは失われます。\n',
  cannotRemove: 'この続きを削除できませんでした。',
  editTitle: (page: string) => `${page} の編集`,
  unreadable: '前回の続きを読み込めませんでした。',
  newer:
    '新しい版のプログラムで保存された続きがあります。この版では開けないので、そのまま残しておきます。',
  problems: {
    not_a_draft: 'このプログラムの続きのファイルではありません。',
    newer_version: '新しい版のプログラムで保存されています。',
    damaged: 'ファイルが途中で切れているか、壊れています。',
    bad_title: '質問セットの名前が正しくありません。',
  } as Record<string, string>,
  takenElsewhere: 'この続きは別のウィンドウで再開されました。新しく作成を始めます。',
  setChanged: (title: string) =>
    `質問セット「${title}」のファイルが、続きを保存した後で変わっています。質問と答えが合っているか確かめてください。`,
  notSaved:
    '途中経過を保存できませんでした。このまま続けられますが、' +
    'プログラムが異常終了すると、前回保存したところより後に入力した内容は失われます。',
};

// The share box's own texts are in screens/share_texts.ts, fetched with it.
export const share = {
  open: '共有…',
  openTip: '答えをテキスト・Markdown・画像にして、投稿に使えます',
};

export const update = {
  available: '新しい版があります。',
  reload: '再読み込み',
};

export const common = {
  cancel: 'キャンセル',
  ok: 'OK',
  yes: 'はい',
  no: 'いいえ',
  quitTitle: '終了確認',
  quitQuestion: 'データがすべて消えますが、終了しますか？',
  coreFailed: 'このブラウザでは動かせませんでした。',
};
