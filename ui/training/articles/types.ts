// An article of the reading library; every text is a (French, English) pair.
export type Pair = [string, string];

export type TopicId = 'maths' | 'preflop' | 'tournoi' | 'mental' | 'mythe' | 'postflop' | 'culture';

export interface Topic {
  id: TopicId;
  label: Pair;
}

export interface Article {
  id: string;
  tag: TopicId;
  minutes: number; // reading time
  title: Pair;
  summary: Pair; // one sentence
  body: Pair[]; // paragraphs
}
