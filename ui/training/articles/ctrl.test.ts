import { describe, expect, it } from 'vitest';
import { ArticlesCtrl, featuredOrder, topicsInUse } from './ctrl';
import { ARTICLES } from './library';

describe('the article library', () => {
  it('holds 25 articles of four paragraphs in both languages, five for the matchups', () => {
    expect(ARTICLES).toHaveLength(25);
    expect(new Set(ARTICLES.map((a) => a.id)).size).toBe(25);
    for (const a of ARTICLES) {
      expect(a.body, a.id).toHaveLength(a.id === 'duels' ? 5 : 4);
      for (const pair of [a.title, a.summary, ...a.body]) {
        expect(pair[0].trim(), a.id).not.toBe('');
        expect(pair[1].trim(), a.id).not.toBe('');
        expect(pair[0], a.id).not.toBe(pair[1]);
      }
    }
  });

  it('shows the six featured articles first, coinflip leading, then expands to all', () => {
    const c = new ArticlesCtrl(() => {});
    expect(c.shown().map((a) => a.id)).toEqual(['coinflip', 'regle-2-4', 'set-mining', 'icm-chiffres', 'pas-de-memoire', 'echantillon']);
    expect(c.hasMore()).toBe(true);
    c.toggleExpanded();
    const all = c.shown().map((a) => a.id);
    expect(all).toHaveLength(25);
    expect(all.slice(6)).toEqual(ARTICLES.map((a) => a.id).filter((id) => !all.slice(0, 6).includes(id)));
    expect(featuredOrder()[0].id).toBe('coinflip');
  });

  it('filters by topic in list order, and choosing the topic again clears it', () => {
    const c = new ArticlesCtrl(() => {});
    expect(topicsInUse().map((x) => x.id)).toEqual(['maths', 'preflop', 'tournoi', 'mental', 'mythe', 'postflop', 'culture']);
    c.chooseTopic('culture');
    expect(c.shown().map((a) => a.id)).toEqual(['dalvorn']);
    expect(c.hasMore()).toBe(false);
    c.chooseTopic('maths');
    expect(c.shown().map((a) => a.id)).toEqual(['cotes', 'regle-2-4', 'combos', 'bloqueurs', 'bluff-maths']);
    c.chooseTopic('maths');
    expect(c.topic).toBeNull();
    expect(c.shown()).toHaveLength(6);
  });

  it('opens and closes an article', () => {
    let draws = 0;
    const c = new ArticlesCtrl(() => draws++);
    c.read('limp');
    expect(c.open?.id).toBe('limp');
    c.close();
    expect(c.open).toBeNull();
    c.read('nope');
    expect(c.open).toBeNull();
    expect(draws).toBe(3);
  });
});
