// Small pieces of the catalogue cards and the sheet: family and stage tags,
// difficulty dots and the line of past results.
import { ordinalSuffix } from '../../app/format';
import { t } from '../../app/i18n';
import * as api from './api';
import type { Past } from './ctrl';

export const px = (p: api.Pair) => t(p.fr, p.en);

let labels: Map<string, api.Pair> | null = null;

// Stage labels do not depend on the field; read once.
export function stageLabel(id: string): api.Pair {
  labels ??= new Map(api.stages(300, 9, 45).map((s) => [s.id, s.label]));
  return labels.get(id) ?? { fr: id, en: id };
}

export function FamilyTag({ family }: { family: api.Family }) {
  return (
    <span class="tag family-tag" style={{ color: family.colour, borderColor: family.colour }}>
      {px(family.label)}
    </span>
  );
}

export function StageTag({ stage, colour }: { stage: string; colour: string }) {
  const style = colour ? { color: colour, borderColor: colour } : undefined;
  return (
    <span class="tag stage-tag" style={style} data-stage={stage}>
      {px(stageLabel(stage))}
    </span>
  );
}

const DIFFICULTY: [string, string][] = [
  ['Accessible', 'Accessible'],
  ['Exigeant', 'Demanding'],
  ['Difficile', 'Hard'],
];

export function Difficulty({ n }: { n: number }) {
  const name = DIFFICULTY[n - 1] ?? DIFFICULTY[0];
  return (
    <span class="difficulty" title={`${t(name[0], name[1])} · ${t(`Difficulté ${n} sur 3`, `Difficulty ${n} out of 3`)}`} aria-label={t(`Difficulté ${n} sur 3`, `Difficulty ${n} out of 3`)}>
      {[1, 2, 3].map((k) => (
        <span key={k} class={k <= n ? 'dot on' : 'dot'} />
      ))}
    </span>
  );
}

// "3 played · best finish 2nd · goal 1/2" on a card; the sheet's sentence.
export function pastText(p: Past, sentence: boolean): string {
  const best = p.best > 0 ? p.best : 0;
  if (sentence) {
    return t(
      `Déjà joué ${p.n} fois · meilleure place ${best}e` + (p.objN > 0 ? ` · objectif atteint ${p.objOk} fois sur ${p.objN}` : '') + '.',
      `Already played ${p.n} times · best finish ${best}${ordinalSuffix(best)}` + (p.objN > 0 ? ` · goal reached ${p.objOk} times out of ${p.objN}` : '') + '.',
    );
  }
  return t(
    `${p.n} joué${p.n > 1 ? 's' : ''} · meilleure place ${best}e` + (p.objN > 0 ? ` · objectif ${p.objOk}/${p.objN}` : ''),
    `${p.n} played · best finish ${best}${ordinalSuffix(best)}` + (p.objN > 0 ? ` · goal ${p.objOk}/${p.objN}` : ''),
  );
}
