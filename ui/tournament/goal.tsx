// A goal tournament at the table: the pill of the top bar and the block of
// the result screen. The core judges the goal; these only show its judgement.
import { pct } from '../app/format';
import { t } from '../app/i18n';

type Pair = { fr: string; en: string };

export interface GoalView {
  def: { id: string; label: Pair; rule: Pair; minN: number; minPct: number };
  n: number;
  ok: number;
  done: boolean | null; // null while the tournament is being played
  progress: Pair;
}

const tx = (p: Pair) => t(p.fr, p.en);

export function goalTooltip(g: GoalView): string {
  return t(`${g.def.label.fr} : ${g.def.rule.fr} Toi : ${g.progress.fr}.`, `${g.def.label.en}: ${g.def.rule.en} You: ${g.progress.en}.`);
}

export function GoalPill({ goal }: { goal: GoalView }) {
  const share = goal.n > 0 ? ` · ${pct(goal.ok / goal.n)}` : '';
  return (
    <span class="fig goal-pill" data-goal={goal.def.id} title={goalTooltip(goal)}>
      <span class="fig-label">{t('Objectif', 'Goal')}</span>{' '}
      <span class="fig-value">
        {goal.n}/{goal.def.minN}
        {share}
      </span>
    </span>
  );
}

export function GoalBlock({ goal }: { goal: GoalView }) {
  if (goal.done === null) return null;
  return (
    <div class={goal.done ? 'goal-block reached' : 'goal-block missed'} data-goal-done={String(goal.done)}>
      <div class="goal-head">
        <span>{t('Objectif ·', 'Goal ·')} {tx(goal.def.label)}</span>
        <strong>{goal.done ? t('Objectif atteint', 'Goal reached') : t('Objectif non atteint', 'Goal not reached')}</strong>
      </div>
      <div class="muted">{t(`${goal.def.rule.fr} Toi : ${goal.progress.fr}.`, `${goal.def.rule.en} You: ${goal.progress.en}.`)}</div>
    </div>
  );
}
